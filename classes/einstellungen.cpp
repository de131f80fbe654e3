/*
 * Loads the settings of the process from three QSettings stores and offers the database helpers
 * that depend on them. The first instance() call runs the constructor, which takes the store names
 * from QCoreApplication, so organisation and application name must be set before it. On the
 * database side, idPoolAnlegen() prepares a connection, freieId() looks up an unused id in that
 * pool, and datensatzDuplizieren() uses the id for a copied row and passes the INSERT to
 * journalSchreiben(). The id lookup and the journal read herstellerId, dbDatei and
 * einzelHerstellerModus at the moment of the call, so a change of these members takes effect at
 * once.
 */
#include "einstellungen.h"

#include "sqltext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

Einstellungen *Einstellungen::s_instance = nullptr;

// Begins with the two names of festeWerteFelder(), so mitFestenSpalten() hands it back unchanged.
// A new column may go anywhere behind them.
const QString Einstellungen::defaultWerteFelder = QStringLiteral(
        "WERTEID,GERAET,BEMERKUNG,BILDID,OPT_KAT,BRST,DBGESCH,DBTEILLAST,DBOFFEN,KEINKZ,WLO,"
        "WLO2G,ZWSH,HYP,MEHRFACHBELEG,M,TW,PW,CO2,DHNHF,STUTZENLISTE,QN,QF,QHE,QW,QFR,V_LUFT,"
        "PWMAX,ABSTANDHK,ABSTANDSTB,ULGITTERVBL,ZUGITTER");

// The same rule holds here with the names of festeGeraeteFelder(). The list is put into a SELECT
// as it stands, so each entry must be a column of Geraete.
const QString Einstellungen::defaultGeraeteFelder = QStringLiteral(
        "TIRSOID,HRSTID,TYP1,TYP2,TYP3,VARIANTE,TYP,TYPZUSATZ,FLAG_M,FLAG_R,AACHEN,DUSSELDORF,"
        "O_15A,CH_LRV11,CEZEICHEN,DINPLUS,RAUMLUFTUNABHENGIG,BREITE,TIEFE,HOEHE,DHA,NORMTYPPR,"
        "PRUEFSTELLE,PRUEFSTELLENR,DINPLUSREGNR,A_FR");

// Creates the object on first use, and anew after a delete. A pointer kept across such a delete is
// no longer valid.
Einstellungen *Einstellungen::instance()
{
    if (!s_instance)
        s_instance = new Einstellungen;
    return s_instance;
}

Einstellungen::~Einstellungen()
{
    // Without this reset the next instance() would return the deleted object instead of building a
    // new one.
    if (s_instance == this)
        s_instance = nullptr;
}

// Reads machine-wide values first, because the database and picture paths are built from them,
// then the column lists and search terms of the user. Values that are not stored get a default.
Einstellungen::Einstellungen()
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QSettings systemStore(QSettings::SystemScope, organisation, application);
    QSettings productStore(QSettings::SystemScope, organisation, QStringLiteral("korvat"));

    const QString produktPfad =
            productStore.value(QStringLiteral("Pfad"), QStringLiteral("C:/KORVAT")).toString();
    // The key decides the parent folder and the subfolder together: korvatPfad "D:/K" gives
    // "D:/K/images", while without that key and without a stored Pfad the result is
    // "C:/KORVAT/images4".
    if (systemStore.contains(QStringLiteral("korvatPfad")))
        bilderPfad = systemStore.value(QStringLiteral("korvatPfad")).toString()
                + QStringLiteral("/images");
    else
        bilderPfad = produktPfad + QStringLiteral("/images4");

    translatorDatei = systemStore.value(QStringLiteral("Translator"),
                                        produktPfad + QStringLiteral("/qt_de.qm"))
                              .toString();
    styleSheet = systemStore.value(QStringLiteral("StyleSheet"),
                                   QStringLiteral("QAbstractItemView {selection-color: black; "
                                                  "selection-background-color: lightBlue}"))
                         .toString();

    // WDBDir lies inside this group, unlike Pfad above. It only supplies the folder of the
    // default: a stored DBFile replaces the complete path, and with neither stored dbDatei becomes
    // "C:/Users/Public/Tirso/Korvat/korvatDB3.glo".
    productStore.beginGroup(QStringLiteral("Einstellungen"));
    const QString datenPfad = productStore.value(QStringLiteral("WDBDir"),
                                                 QStringLiteral("C:/Users/Public/Tirso/Korvat"))
                                      .toString();
    productStore.endGroup();
    dbDatei = systemStore.value(QStringLiteral("DBFile"), datenPfad + QStringLiteral("/korvatDB3.glo"))
                      .toString();

    // By its default fallback QSettings also searches the organisation-wide and the system-wide
    // stores for a key that the user's own store lacks, so a list read here can come from there.
    QSettings userStore(QSettings::UserScope, organisation, application);
    // The models take column 0 as the record id and the tables hide columns 0
    // and 1, so a stored list that does not begin with them is mended here.
    werteFelder = mitFestenSpalten(
            userStore.value(QStringLiteral("werteFelder"), defaultWerteFelder).toString(),
            festeWerteFelder());
    werteFelderList = userStore.value(QStringLiteral("werteFelderList"), QStringList()).toStringList();
    // Has to follow the mending of werteFelder, since the entry is compared with, and stored as,
    // the mended text.
    addStandardEntry(werteFelderList, werteFelder);
    geraeteFelder = mitFestenSpalten(
            userStore.value(QStringLiteral("geraeteFelder"), defaultGeraeteFelder).toString(),
            festeGeraeteFelder());
    geraeteFelderList =
            userStore.value(QStringLiteral("geraeteFelderList"), QStringList()).toStringList();
    addStandardEntry(geraeteFelderList, geraeteFelder);

    suchBegriffeGeraete = userStore.value(QStringLiteral("suchBegriffeGeraete")).toStringList();
    suchBegriffeWerte = userStore.value(QStringLiteral("suchBegriffeWerte")).toStringList();
    suchBegriffeAll = userStore.value(QStringLiteral("suchBegriffeAll")).toStringList();

    // In idBereichVon the first number of a pair is the lowest Geraete id and the second the
    // lowest Werte id that freieId() hands out. For manufacturer 58 appliances start at 25000 and
    // value rows at 70000.
    idBereichVon.insert(58, qMakePair(25000, 70000));
    idBereichVon.insert(550, qMakePair(20000, 60000));
    idBereichBis.insert(58, qMakePair(27500, 75000));
    idBereichBis.insert(550, qMakePair(22500, 65000));

    userStore.beginGroup(QStringLiteral("Combospins"));
    // This one key stands for the whole set. Once it exists nothing is seeded again, which keeps
    // values changed later, but also means that a row added to the seed table does not reach a
    // user who already has the key.
    if (!userStore.contains(QStringLiteral("WerteModel_Editor_DHNHF_Combo")))
        seedCombospins(userStore);
    userStore.endGroup();
}

// The order counts: mitFestenSpalten() compares entry i of this list with column i of the stored
// one.
QStringList Einstellungen::festeWerteFelder()
{
    return { QStringLiteral("WERTEID"), QStringLiteral("GERAET") };
}

QStringList Einstellungen::festeGeraeteFelder()
{
    return { QStringLiteral("TIRSOID"), QStringLiteral("HRSTID") };
}

// Keeps the other columns in their order when it mends a list. With the fixed columns WERTEID and
// GERAET, "BRST,geraet,TW" becomes "WERTEID,GERAET,BRST,TW", and an empty text becomes
// "WERTEID,GERAET".
QString Einstellungen::mitFestenSpalten(const QString &felder, const QStringList &feste)
{
    const QStringList spalten = felder.split(QLatin1Char(','));
    // A list shorter than the fixed part cannot begin with it. The test also keeps spalten.at(i)
    // in the loop below within range.
    bool beginntDamit = spalten.size() >= feste.size();
    for (int i = 0; beginntDamit && i < feste.size(); ++i)
        beginntDamit = spalten.at(i).trimmed().compare(feste.at(i), Qt::CaseInsensitive) == 0;
    if (beginntDamit)
        return felder;
    QStringList repariert = feste;
    for (const QString &spalte : spalten) {
        // Empty parts, as left by a doubled comma, are treated like fixed columns and dropped,
        // because an empty name would break the SELECT built from the list.
        bool istFest = spalte.trimmed().isEmpty();
        for (const QString &fest : feste)
            istFest = istFest || spalte.trimmed().compare(fest, Qt::CaseInsensitive) == 0;
        if (!istFest)
            repariert.append(spalte);
    }
    return repariert.join(QLatin1Char(','));
}

// A column-set list always offers the loaded column list under "Standard"
// unless one of its entries already holds exactly that list.
void Einstellungen::addStandardEntry(QStringList &list, const QString &felder)
{
    for (const QString &entry : qAsConst(list)) {
        // An entry has the form name#columns, and section 1 is the text between the first and the
        // second '#'. "Kurz#WERTEID,GERAET" is therefore compared as "WERTEID,GERAET". The
        // comparison is exact, so a difference in case or spacing counts as another list.
        if (entry.section(QLatin1Char('#'), 1, 1) == felder)
            return;
    }
    list.append(QStringLiteral("Standard#") + felder);
}

// Expects the caller to have opened the group "Combospins", as the keys are written relative to
// it. Column M, for example, yields WerteModel_Editor_M_Einheit, _Combo, _SpinStep, _Min, _Max and
// _MaxDec. Existing values under these keys are overwritten.
void Einstellungen::seedCombospins(QSettings &combospins)
{
    struct Seed
    {
        const char *column;
        const char *einheit;
        // Step and maximum stay text up to the store, so "0.01" is saved exactly as written and
        // not as a rounded binary number.
        const char *step;
        const char *max;
        int maxDec;
    };
    // The units are decoded with fromUtf8() below, so the narrow literals with the degree sign and
    // the superscript three must be compiled as UTF-8.
    static const Seed seeds[] = {
        { "DHNHF", "m", "0.01", "0.35", 3 },      { "M", "g/s", "0.1", "1500", 2 },
        { "BREITE", "", "0.5", "1500", 3 },       { "DHW", "", "0.5", "1500", 2 },
        { "HOEHE", "", "0.5", "1500", 3 },        { "TIEFE", "", "0.5", "1500", 3 },
        { "DHA", "", "0.5", "1500", 3 },          { "FGHOEHE", "", "0.5", "1500", 3 },
        { "FGBREITE", "", "0.5", "1500", 3 },     { "L1", "m", "0.5", "1500", 1 },
        { "PW", "Pa", "0.5", "1500", 1 },         { "QHE", "kW", "0.1", "1500", 2 },
        { "QN_NHF", "kW", "0.5", "1500", 1 },     { "BETA", "#", "0.5", "1500", 1 },
        { "QN", "kW", "0.5", "1500", 1 },         { "QW", "kW", "0.5", "1500", 2 },
        { "ABSTANDHK", "mm", "0.5", "1500", 1 },  { "CO2", "%", "0.1", "45", 2 },
        { "TW", "\u00B0C", "0.5", "1500", 1 },    { "QF", "kW", "0.5", "1500", 2 },
        { "QFR", "#", "0.1", "1500", 3 },         { "ABSTANDSTB", "mm", "0.5", "1500", 1 },
        { "V_LUFT", "m\u00B3/h", "0.5", "1500", 1 }, { "ULGITTERAUL", "", "0.5", "5000", 1 },
        { "ZUGITTER", "", "0.5", "5000", 1 },     { "ULGITTERVBL", "", "0.5", "5000", 1 },
        { "MBS", "", "0.5", "1500", 2 },          { "MAB", "", "0.5", "1500", 2 },
    };
    for (const Seed &seed : seeds) {
        const QString column = QString::fromLatin1(seed.column);
        const QString key = QStringLiteral("WerteModel_Editor_") + column + QLatin1Char('_');
        const QString combo = column == QLatin1String("CO2")
                ? QStringLiteral("6:20:0.5")
                : QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5");
        combospins.setValue(key + QStringLiteral("Einheit"), QString::fromUtf8(seed.einheit));
        combospins.setValue(key + QStringLiteral("Combo"), combo);
        combospins.setValue(key + QStringLiteral("SpinStep"), QString::fromLatin1(seed.step));
        combospins.setValue(key + QStringLiteral("Min"), QStringLiteral("0"));
        combospins.setValue(key + QStringLiteral("Max"), QString::fromLatin1(seed.max));
        combospins.setValue(key + QStringLiteral("MaxDec"), seed.maxDec);
    }
}

// Gives the caller no result: a journal that cannot be opened or a refused statement does not undo
// what the database has already done. In einzelHerstellerModus, or without a database path,
// nothing is written.
void Einstellungen::journalSchreiben(const QString &sql)
{
    if (einzelHerstellerModus || dbDatei.isEmpty())
        return;
    // The shell that replays the journal ends a line at a NUL, and the open
    // literal would swallow the statements that follow.
    if (sql.contains(QChar(0))) {
        qWarning() << "Statement with a NUL character not journaled";
        return;
    }
    const QString path = QFileInfo(dbDatei).absolutePath() + QStringLiteral("/journal.sql");
    QFile file(path);
    // Binary and unbuffered: no byte inside a statement is changed on the
    // way, and each entry reaches the file in one write, so that two
    // programs appending at once do not interleave their statements.
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    // Trimming comes before the test for the semicolon, so that a statement ending in "; " does
    // not get a second one.
    QString text = sqlLineBreaksAsChar(sql.trimmed());
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
#ifdef Q_OS_WIN
    // The file is opened without the text flag, so Qt does not translate line ends and the
    // platform's own has to be written out.
    text += QLatin1String("\r\n");
#else
    text += QLatin1Char('\n');
#endif
    file.write(text.toLocal8Bit());
}

namespace {

// The ids 1 to 100000 counted inside the database, in ascending order: five
// nested loops over the ten digits, the first the outermost.
const QString poolIds = QStringLiteral(
        "WITH d(x) AS (VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)) "
        "SELECT 1 + a.x * 10000 + b.x * 1000 + c.x * 100 + e.x * 10 + f.x "
        "FROM d a CROSS JOIN d b CROSS JOIN d c CROSS JOIN d e CROSS JOIN d f");

// Writing the pool's 100000 rows costs more than opening and listing a large
// database, and most sessions never ask for a new id. So an open sets up the
// pool as a view with the same ids, and the first lookup turns it into the
// table that makes every lookup one indexed query.
void idPoolFuellen(const QSqlDatabase &db)
{
    // Asks for the kind of seqidxs first, which makes repeated calls cheap: after the first
    // conversion the type is "table" and the function returns. It also returns when the connection
    // has no pool at all.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT type FROM sqlite_temp_master WHERE name='seqidxs'"))
        || !query.next() || query.value(0).toString() != QLatin1String("view"))
        return;
    // Ends the SELECT on the schema table before the schema is changed, so that no open read
    // stands in the way of the DROP.
    query.finish();
    query.exec(QStringLiteral("DROP VIEW temp.seqidxs"));
    // An INTEGER PRIMARY KEY is the rowid in SQLite. A condition such as id>=70000 is then a
    // direct seek, and a scan runs in ascending order.
    query.exec(QStringLiteral("CREATE TEMP TABLE seqidxs (id INTEGER PRIMARY KEY ASC)"));
    query.exec(QStringLiteral("INSERT INTO seqidxs ") + poolIds);
}

} // namespace

// Temporary objects belong to one connection, so this has to run on each connection that freieId()
// is to use. A second call fails on the existing name and leaves the pool as it is.
void Einstellungen::idPoolAnlegen(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("CREATE TEMP VIEW seqidxs(id) AS ") + poolIds);
}

// A deleted value row's id stays taken while derived rows or groups still
// name it: a new row under that id would silently join the group and become
// the source of the old derived rows.
QString Einstellungen::nochBenannteWerteIds(const QSqlDatabase &db)
{
    // The IS NOT NULL matters: with a single NULL in the list, NOT IN is not true for ids missing
    // from it, and the lookup would find no free id.
    QString extra = QStringLiteral(
            " AND seqidxs.id NOT IN (SELECT BEMERKUNGID FROM Werte WHERE BEMERKUNGID IS NOT NULL)");
    QSqlQuery gruppen(db);
    // The table gruppen need not exist in a database. Naming it unchecked would make the complete
    // lookup fail, and freieId() would report -1.
    if (gruppen.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                    "lower(name)='gruppen'"))
        && gruppen.next())
        extra += QStringLiteral(
                " AND seqidxs.id NOT IN (SELECT werteid FROM gruppen WHERE werteid IS NOT NULL)");
    return extra;
}

// Joins the pool to the table and takes the first pool id without a partner: with the ids 1, 2 and
// 4 in use the result is 3. The id is not reserved, so the row must be inserted before the next
// call, or that call returns the same number.
int Einstellungen::freieId(const QString &tabelle, const QString &idSpalte, const QSqlDatabase &db)
{
    QString extra;
    // A manufacturer without an entry has no lower bound, and its search starts at 1.
    if (idBereichVon.contains(herstellerId)) {
        const QPair<int, int> von = idBereichVon.value(herstellerId);
        if (tabelle.compare(QLatin1String("Werte"), Qt::CaseInsensitive) == 0)
            extra = QStringLiteral(" AND seqidxs.id>=%1").arg(von.second);
        else if (tabelle.compare(QLatin1String("Geraete"), Qt::CaseInsensitive) == 0)
            extra = QStringLiteral(" AND seqidxs.id>=%1").arg(von.first);
    }
    // Has to run before the lookup below, which reads seqidxs under the same name whether it is a
    // view or a table.
    idPoolFuellen(db);
    if (tabelle.compare(QLatin1String("Werte"), Qt::CaseInsensitive) == 0)
        extra += nochBenannteWerteIds(db);
    QSqlQuery query(db);
    // There is no ORDER BY: the lowest id comes first because the pool is read in ascending order.
    // The extra conditions begin with " AND", so they can follow the NULL test directly or be
    // empty.
    const QString sql = fillSql(QStringLiteral("select seqidxs.id from seqidxs left join %2 on "
                                               "seqidxs.id=%2.%1 where %2.%1 is NULL %3 limit 1"),
                                { idSpalte, tabelle, extra });
    if (query.exec(sql) && query.next())
        return query.value(0).toInt();
    // A failed query and an exhausted range both end here, and the caller cannot tell them apart.
    return -1;
}

// Reads the source row, replaces its id and writes the rest back as literals in one INSERT. A
// result of -1 with an empty error text means that the source row was not there.
int Einstellungen::datensatzDuplizieren(const QString &tabelle, const QString &idSpalte, int id,
                                        const QSqlDatabase &db, QString *fehler)
{
    // Puts the reason into fehler, if the caller gave one, and yields -1, so each failing step can
    // leave with a single return.
    auto scheitern = [fehler](const QString &grund) {
        if (fehler)
            *fehler = grund;
        return -1;
    };
    const int neueId = freieId(tabelle, idSpalte, db);
    if (neueId < 0)
        return scheitern(QCoreApplication::translate("Einstellungen",
                                                     "Keine freie Nummer in Tabelle %1.")
                                 .arg(tabelle));
    QSqlQuery query(db);
    if (!query.exec(fillSql(QStringLiteral("select * from %1 where %2=%3"),
                            { tabelle, idSpalte, QString::number(id) })))
        return scheitern(query.lastError().text());
    // A row that is gone (a stale copy buffer) has nothing to copy: no failure.
    if (!query.next())
        return -1;

    const QSqlRecord record = query.record();
    QStringList spalten;
    QStringList werte;
    for (int i = 0; i < record.count(); ++i) {
        // Upper case on both sides makes the comparison with idSpalte independent of spelling:
        // "TirsoId" matches a column reported as TIRSOID. If it did not match, the copy would
        // carry the old id.
        const QString name = record.fieldName(i).toUpper();
        spalten.append(name);
        if (name == idSpalte.toUpper())
            werte.append(QString::number(neueId));
        else
            // NULL stays NULL: an empty text would change what the copy means.
            werte.append(sqlLiteral(record.value(i)));
    }
    // Naming the columns ties each value to its column by name, so a replay of the journal does
    // not depend on the column order of the other database.
    const QString insert = fillSql(QStringLiteral("insert into %1 (%2) values (%3)"),
                                   { tabelle, spalten.join(QLatin1Char(',')),
                                     werte.join(QLatin1Char(',')) });
    QSqlQuery insertQuery(db);
    if (!insertQuery.exec(insert))
        return scheitern(insertQuery.lastError().text());
    // The journal gets exactly the text that ran, and only after success, so a replay does not
    // repeat a failed insert.
    journalSchreiben(insert);
    return neueId;
}

// Clears the cache only after the query has succeeded. Column 0 is taken as the attachment id, and
// the inner map holds the complete row under the column names as the database spells them.
void Einstellungen::aufsatzCacheLaden(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("Select * from Aufsatz")))
        return;
    aufsatzCache.clear();
    while (query.next()) {
        const QSqlRecord record = query.record();
        QMap<QString, QVariant> &row = aufsatzCache[record.value(0).toInt()];
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
    }
}

QVariant Einstellungen::aufsatzWert(int aufsatzId, const QString &spalte) const
{
    // constFind() leaves the cache alone for an unknown id, where operator[] of a non-const map
    // would add an empty row.
    const auto row = aufsatzCache.constFind(aufsatzId);
    if (row == aufsatzCache.constEnd())
        return QVariant();
    // The inner map is sorted with regard to case, so a lookup by key would miss another spelling.
    // The columns are compared one after the other instead.
    for (auto it = row->constBegin(); it != row->constEnd(); ++it) {
        if (it.key().compare(spalte, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}
