#include <QApplication>

int qMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

int main(int argc, char *argv[])
{
    return qMain(argc, argv);
}
