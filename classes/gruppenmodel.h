#pragma once

#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The groups of value rows of the current manufacturer as a flat list: the
// item text is the group name, Qt::UserRole its WerteIds joined with "#".
// Every change is written to table gruppen at once (never to the journal).
// A group's rows are told apart from another manufacturer's group of the
// same name by their value rows: statements that change or delete rows touch
// only the current manufacturer's value rows and the group's own members.
class GruppenModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit GruppenModel(QObject *parent = nullptr);

    // Appends a group; an empty name is replaced by a free "neu" name and
    // handed back. With speichern the members are written to table gruppen.
    void gruppeHinzufuegen(QString &name, const QString &werteIds, bool speichern);
    // Deletes the group's rows in table gruppen and removes its row.
    bool gruppeLoeschen(int row, const QModelIndex &parent = QModelIndex());
    // EditRole renames the group: trimmed, never empty, never a taken name.
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    // Adds the ids the group does not hold yet.
    void werteHinzufuegen(const QModelIndex &index, const QString &werteIds);
    // Removes every occurrence of the given ids.
    void werteEntfernen(const QModelIndex &index, const QString &werteIds);
    // Replaces the members by the given ids (order and repeats kept).
    void setGruppenWerte(const QModelIndex &index, const QString &werteIds);
    QStringList mimeTypes() const override;
    // "text/csv": the union of the members of the given groups.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

signals:
    // A statement on table gruppen failed (message: the database's error);
    // the change was undone and the model left as it was.
    void writeFailed(const QString &message);

private:
    static QStringList idListe(const QString &werteIds);
    static QSqlDatabase datenbank();
    // The rows of table gruppen that belong to the group with these members.
    static QString eigeneZeilen(const QStringList &ids);
    static QString deleteStatement(const QString &name, const QString &werteIds);
    bool ausfuehren(const QStringList &statements);
    bool gruppeSchreiben(const QModelIndex &index, const QStringList &neueIds);
    QString freierName() const;
};
