/*
 * Gives both sides of a flue row a resistance and a thickness and stores them in QUERSCHN.
 * berechnen collects the joined rows and passes them one after another to a single Durchlauf,
 * whose material cache and error list last for the whole run. For each row, zeile prepares the two
 * sides from their cross-sections, walks the layers while the diameter grows, and hands the result
 * to schreiben. A row with an unusable cross-section or material adds a message to fehler and
 * stays unwritten, and the run goes on with the next row.
 */
#include "wandwiderstaende.h"

#include "hilfsfunktionen.h"
#include "querschnitt.h"
#include "sqltext.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <cmath>

namespace {

// Resistance (WDW) and conductivity (WLZ) of one material.
struct Material
{
    double widerstand = 0;
    double lambda = 0;
};

// Inner wall (0) or outer shell (1) of one flue row.
struct Seite
{
    // Starts as the hydraulic diameter of the side's cross-section and grows by twice the
    // thickness of each layer computed from its conductivity.
    double dh = 0;
    double faktor = 1.0;
    double widerstand = 0;
    double dicke = 0;
};

class Durchlauf
{
public:
    explicit Durchlauf(const QSqlDatabase &db) : m_db(db) {}

    void zeile(const QSqlRecord &r);
    QStringList fehler;

private:
    bool seiteVorbereiten(const QSqlRecord &r, const QString &form, const QString &a,
                          const QString &b, const QString &meldung, Seite &seite);
    bool materialHolen(int nr, Material *material);
    void schreiben(int nr, const Seite seiten[2]);

    QSqlDatabase m_db;
    QMap<int, Material> m_cache;
};

bool Durchlauf::seiteVorbereiten(const QSqlRecord &r, const QString &form, const QString &a,
                                 const QString &b, const QString &meldung, Seite &seite)
{
    const int code = r.value(form).toInt();
    double flaeche = 0;
    double umfang = 0;
    // Shapes without a hydraulic diameter leave nothing to compute the
    // layers with; they count as unusable like a cross-section without area.
    if (!querschnittBerechnen(code, r.value(a).toDouble(), r.value(b).toDouble(), &seite.dh,
                              &flaeche, &umfang)
        || !querschnittHatDurchmesser(code)) {
        // The parts are joined without a separator: BEZEICHNUN "Abc" and NR 12 give "Fehler
        // DhInnen: Abc12".
        fehler.append(meldung + r.value(QStringLiteral("BEZEICHNUN")).toString()
                      + QString::number(r.value(QStringLiteral("NR")).toInt()));
        return false;
    }
    // Codes divisible by 3 keep the factor 1.0, the others raise each conductivity layer by a
    // tenth: code 3 stays at 1.0, code 4 gets 1.1.
    if (code % 3 != 0)
        seite.faktor = 1.1;
    return true;
}

// Only materials that were found enter the cache. A missing one is queried and reported again for
// each row that reaches it.
bool Durchlauf::materialHolen(int nr, Material *material)
{
    if (m_cache.contains(nr)) {
        *material = m_cache.value(nr);
        return true;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(fillSql(QStringLiteral("SELECT * FROM MATKENNW WHERE MATNR=%1;"),
                        { QString::number(nr) }))
        || !q.next()) {
        fehler.append(QStringLiteral("Material fehlt ") + QString::number(nr));
        return false;
    }
    Material neu;
    const double wdw = q.value(QStringLiteral("WDW")).toDouble();
    // Only the first row's WDW is looked at. When it is positive, lambda stays 0 and zeile takes
    // the resistance branch.
    if (wdw > 0) {
        neu.widerstand = wdw;
    } else {
        // The middle entry in the order the rows come, not sorted.
        QVector<double> werte;
        // The query already stands on its first row, so the value is taken before moving on, and
        // werte holds at least one entry.
        do {
            werte.append(q.value(QStringLiteral("WLZ")).toDouble());
        } while (q.next());
        // Five values give index 2, the third; four give index 1, the lower of the two in the
        // middle; a single one gives index 0.
        neu.lambda = werte.at((werte.size() + 1) / 2 - 1);
    }
    m_cache.insert(nr, neu);
    *material = neu;
    return true;
}

void Durchlauf::zeile(const QSqlRecord &r)
{
    Seite seiten[2];
    // The outer shell is not tested once the inner wall has failed, so a row yields one message at
    // most.
    if (!seiteVorbereiten(r, QStringLiteral("QFORM"), QStringLiteral("WEITE1"),
                          QStringLiteral("WEITE2"), QStringLiteral("Fehler DhInnen: "), seiten[0])
        || !seiteVorbereiten(r, QStringLiteral("QFORM_S"), QStringLiteral("W1_S"),
                             QStringLiteral("W2_S"), QStringLiteral("Fehler DhAussen: "),
                             seiten[1]))
        return;

    int s = 0;
    for (int k = 1; k <= 5; ++k) {
        const int m = r.value(QStringLiteral("S%1").arg(k)).toInt();
        // The first empty number ends the list, even if later layers are filled.
        if (m == 0)
            break;
        if (m == 40) {
            // The layers from here on belong to the outer shell.
            s = 1;
            continue;
        }
        const double t = r.value(QStringLiteral("W%1").arg(k)).toDouble();
        Material material;
        if (!materialHolen(m, &material))
            return;
        Seite &seite = seiten[s];
        seite.dicke += t;
        if (material.widerstand > 0) {
            // A layer with a known resistance stands for the whole side.
            seite.widerstand = material.widerstand;
        } else if (material.lambda > 0) {
            // The logarithm needs the diameter inside this layer, so dh may grow only afterwards.
            // With factor 1, dh 0.2, t 0.05 and lambda 0.5 the layer adds 0.2 / 1 * ln(0.3 / 0.2),
            // about 0.081.
            seite.widerstand += seite.faktor * seite.dh / (2 * material.lambda)
                    * std::log((seite.dh + 2 * t) / seite.dh);
            seite.dh += 2 * t;
        } else {
            fehler.append(QStringLiteral("Weder Lambda noch Wdw für Material ")
                          + QString::number(m));
            return;
        }
    }
    if (seiten[1].dh > seiten[0].dicke + seiten[0].dh)
        schreiben(r.value(QStringLiteral("NR")).toInt(), seiten);
}

void Durchlauf::schreiben(int nr, const Seite seiten[2])
{
    // The order must match that of vorlagen below, since both are read with the same index.
    const double werte[4] = { seiten[0].widerstand, seiten[1].widerstand, seiten[0].dicke,
                              seiten[1].dicke };
    // Odd measures can lead to a logarithm of 0 or below; such a row keeps
    // its columns rather than getting a value that is no number.
    for (double wert : werte) {
        if (!std::isfinite(wert))
            return;
    }
    const char *vorlagen[4] = { "UPDATE QUERSCHN SET WdwInnen=%1 WHERE NR=%2;",
                                "UPDATE QUERSCHN SET WdwAussen=%1 WHERE NR=%2;",
                                "UPDATE QUERSCHN SET DickeInnen=%1 WHERE NR=%2;",
                                "UPDATE QUERSCHN SET DickeAussen=%1 WHERE NR=%2;" };
    QSqlQuery q(m_db);
    for (int i = 0; i < 4; ++i)
        q.exec(fillSql(QLatin1String(vorlagen[i]),
                       { formatDouble(werte[i], 4, 0), QString::number(nr) }));
}

} // namespace

QStringList Wandwiderstaende::berechnen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // On a database that already has these columns the statements fail, and the results are
    // ignored on purpose of repeated runs.
    q.exec(QStringLiteral("ALTER TABLE QUERSCHN ADD COLUMN WdwInnen Numeric;"));
    q.exec(QStringLiteral("ALTER TABLE QUERSCHN ADD COLUMN WdwAussen Numeric;"));
    q.exec(QStringLiteral("ALTER TABLE QUERSCHN ADD COLUMN DickeInnen Numeric;"));
    q.exec(QStringLiteral("ALTER TABLE QUERSCHN ADD COLUMN DickeAussen Numeric;"));

    // The rows are read first, so that the updates do not write under the
    // running join.
    QVector<QSqlRecord> zeilen;
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT * FROM QUERSCHN INNER JOIN BAUART ON "
                              "QUERSCHN.SYSNR=BAUART.SYSNR WHERE (LAS_HL!=0 OR LAS_NHL!=0) AND "
                              "W1_S>0;"))) {
        while (q.next())
            zeilen.append(q.record());
    }
    // Ends the SELECT before the pass starts to write to the same table.
    q.finish();

    Durchlauf durchlauf(db);
    for (const QSqlRecord &r : qAsConst(zeilen))
        durchlauf.zeile(r);
    return durchlauf.fehler;
}
