/*
 * Keeps the ranking, cloud and purchase data of the desktop services in one SQLite database.
 * Opening checks the file, creates missing tables and falls back to a fresh file, then to memory,
 * when the file cannot be used. After that each operation prepares its own short-lived Statement
 * on the shared connection, binds values and steps it. The meta table ties the operations
 * together: it holds the id counters and the local chart, under which scores and purchases are
 * filed.
 */
#include "platform/desktop/DesktopServiceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// One prepared statement; a failure to prepare or to step is logged once and reads as no row.
class Statement {
  public:
    // After a failed prepare the statement stays null, which bind and step test for, so callers
    // can chain calls without checking.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            engine::logf("desktop services: %s (in \"%s\")", sqlite3_errmsg(db), sql);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isReady() const { return stmt_ != nullptr; }
    // Parameters count from 1, while the columns read by getInt and getText count from 0.
    // Returning the statement allows a chain that ends in step.
    Statement& bind(int index, int value) {
        if (stmt_)
            sqlite3_bind_int(stmt_, index, value);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be gone by the time
    // the statement is stepped.
    Statement& bind(int index, const std::string& value) {
        if (stmt_)
            sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there; false at the end or on an error (logged).
    bool step() {
        if (!stmt_)
            return false;
        int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW)
            return true;
        // SQLITE_DONE is the normal end of a query and of an insert or update, so only other
        // results are logged.
        if (result != SQLITE_DONE)
            engine::logf("desktop services: %s", sqlite3_errmsg(db_));
        return false;
    }
    // Column values may be read only after step returned true. A NULL reads as 0 here and as an
    // empty string in getText.
    int getInt(int column) const { return sqlite3_column_int(stmt_, column); }
    // SQLite's pointer is valid only until the next step or the finalize, so the text is copied
    // out at once.
    std::string getText(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

  private:
    // Borrowed from the store, which must keep the connection open until the statement is
    // finalized.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Every statement the store runs, prepared once at opening to prove the file is ours.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS charts (chart_id TEXT PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, chart_id TEXT NOT NULL,"
    " floors INTEGER NOT NULL, rescued INTEGER NOT NULL, role_id INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS cloud (oid TEXT PRIMARY KEY, fb_id TEXT UNIQUE,"
    " player_name TEXT NOT NULL, coin INTEGER NOT NULL, diamond INTEGER NOT NULL,"
    " ads_off INTEGER NOT NULL, treasure_group INTEGER NOT NULL, best_record INTEGER NOT NULL,"
    " friend_count INTEGER NOT NULL, chart_id TEXT NOT NULL, words TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS consumption (id INTEGER PRIMARY KEY, chart_id TEXT NOT NULL,"
    " role_id INTEGER NOT NULL);";

// CREATE TABLE IF NOT EXISTS leaves an existing table alone even when its columns differ.
// Preparing these queries reveals that, because SQLite resolves column names while preparing, and
// no row has to be read. A column added to the schema belongs here too.
const char* const kProbes[] = {
    "SELECT key, value FROM meta LIMIT 0",
    "SELECT chart_id, name FROM charts LIMIT 0",
    "SELECT chart_id, floors, rescued, role_id FROM scores LIMIT 0",
    "SELECT oid, fb_id, player_name, coin, diamond, ads_off, treasure_group, best_record,"
    " friend_count, chart_id, words FROM cloud LIMIT 0",
    "SELECT chart_id, role_id FROM consumption LIMIT 0",
};

// Writes the words as decimal numbers with commas between them, so 3, 0, 7 becomes "3,0,7".
// splitWords reads the same form back.
std::string joinWords(const int (&words)[CloudRecordValues::_ROLE_ACH_WORDS]) {
    std::string text;
    for (int i = 0; i < CloudRecordValues::_ROLE_ACH_WORDS; ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(words[i]);
    }
    return text;
}

// A text with fewer items leaves the remaining words as the caller had them, and items beyond the
// array are ignored. An item that is not a number becomes 0.
void splitWords(const std::string& text, int (&words)[CloudRecordValues::_ROLE_ACH_WORDS]) {
    std::istringstream in(text);
    std::string item;
    for (int i = 0; i < CloudRecordValues::_ROLE_ACH_WORDS && std::getline(in, item, ','); ++i)
        words[i] = static_cast<int>(std::strtol(item.c_str(), nullptr, 10));
}

// Why the file at db cannot serve as the store; empty when it can.
std::string findDamage(sqlite3* db) {
    // The order matters: integrity is checked before the schema writes anything, and the probes
    // come last because a new file has no tables until the schema has run.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db);
        sqlite3_finalize(check);
        return why;
    }
    std::string verdict;
    // A healthy database gives a single row reading "ok". Otherwise the first row describes a
    // problem, and that one is enough to reject the file.
    int result = sqlite3_step(check);
    if (result == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (verdict != "ok")
        return verdict;
    char* error = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message from sqlite3_exec belongs to the caller and is copied before it is freed.
        // Freeing null is harmless.
        std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return why;
    }
    for (const char* probe : kProbes) {
        sqlite3_stmt* stmt = nullptr;
        bool fits = sqlite3_prepare_v2(db, probe, -1, &stmt, nullptr) == SQLITE_OK;
        // The error text is taken before the finalize and before any other call on the connection
        // can replace it.
        std::string why = fits ? "" : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (!fits)
            return "tables of another shape: " + why;
    }
    return "";
}

// Returns a connection the caller must close, or null with the reason in why. On success why is
// empty.
sqlite3* openFile(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, to carry the error
        // message, and it has to be closed as well. It is null only when no memory was left for
        // it.
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    why = findDamage(db);
    if (!why.empty()) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

// Tries the given path, then the same path after moving the old file aside, then a database in
// memory. The reset mark is set as soon as the first try fails, whether or not the second one
// succeeds.
std::unique_ptr<DesktopServiceStore> DesktopServiceStore::open(const std::string& path) {
    std::string why;
    sqlite3* db = openFile(path, why);
    bool reset = false;
    if (!db) {
        std::string aside = path + ".damaged";
        engine::logf(
            "desktop services: the database %s cannot be read (%s); it is kept as %s and a "
            "fresh one starts",
            path.c_str(), why.c_str(), aside.c_str());
        // An earlier damaged copy is removed first, since renaming onto an existing file fails on
        // some platforms. Only the latest copy is therefore kept.
        std::remove(aside.c_str());
        std::rename(path.c_str(), aside.c_str());
        // These side files belong to the database that was moved away. If they stayed, SQLite
        // could try to apply them to the fresh file of the same name.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
        reset = true;
        db = openFile(path, why);
    }
    if (!db) {
        engine::logf("desktop services: cannot make %s (%s); this run keeps the services in memory",
                     path.c_str(), why.c_str());
        // Data in a memory database is lost when the connection closes, so nothing from such a run
        // reaches the next one.
        db = openFile(":memory:", why);
    }
    std::unique_ptr<DesktopServiceStore> store(new DesktopServiceStore(db));
    store->reset_ = reset;
    return store;
}

DesktopServiceStore::~DesktopServiceStore() {
    sqlite3_close(db_);
}

// A missing key and a stored empty value both read as an empty string.
std::string DesktopServiceStore::getMeta(const std::string& key) {
    Statement query(db_, "SELECT value FROM meta WHERE key = ?");
    query.bind(1, key);
    return query.step() ? query.getText(0) : "";
}

// The key is the primary key, so a second write replaces the value instead of adding a row.
void DesktopServiceStore::setMeta(const std::string& key, const std::string& value) {
    Statement update(db_,
                     "INSERT INTO meta (key, value) VALUES (?, ?)"
                     " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    update.bind(1, key).bind(2, value).step();
}

// Advances the named counter and stores it before the id is handed out. A missing counter reads as
// 0, so the first id ends in 1; a stored "41" with prefix L becomes "42" and gives "L000000042".
std::string DesktopServiceStore::nextId(const char* counter, char prefix) {
    long next = std::strtol(getMeta(counter).c_str(), nullptr, 10) + 1;
    setMeta(counter, std::to_string(next));
    // The remainder keeps the number within nine digits, so prefix, digits and terminator take 11
    // of the 16 bytes.
    char id[16];
    std::snprintf(id, sizeof(id), "%c%09ld", prefix, next % 1000000000L);
    return id;
}

// Creates or renames a chart and makes it the local one, so later scores and purchases go to it. A
// given id is used as it is; an empty one is replaced by the nameless local chart or by a new id.
DesktopServiceStore::ChartEntry DesktopServiceStore::registerChart(const std::string& chartId,
                                                                   const std::string& name) {
    std::string id = chartId;
    if (id.empty()) {
        // A machine that played before it had a name keeps its scores under the new name.
        std::string local = getMeta("local_chart");
        Statement query(db_, "SELECT name FROM charts WHERE chart_id = ?");
        query.bind(1, local);
        // The local chart is reused only if it is recorded, has a row and that row has no name. A
        // local chart that already has a name is left alone, and the new name gets its own id.
        id = !local.empty() && query.step() && query.getText(0).empty() ? local
                                                                        : nextId("next_chart", 'L');
    }
    Statement update(db_,
                     "INSERT INTO charts (chart_id, name) VALUES (?, ?)"
                     " ON CONFLICT(chart_id) DO UPDATE SET name = excluded.name");
    update.bind(1, id).bind(2, name).step();
    setMeta("local_chart", id);
    return ChartEntry{id, name};
}

// Can write as well as read: with no local chart yet it registers a nameless one, which
// registerChart can name later.
std::string DesktopServiceStore::getLocalChart() {
    std::string local = getMeta("local_chart");
    if (!local.empty())
        return local;
    return registerChart("", "").chartId;
}

// Adds a row for each run instead of updating a best value, because the boards need maximums, sums
// and the latest role.
void DesktopServiceStore::recordScore(int floors, int rescued, int roleId) {
    Statement insert(db_,
                     "INSERT INTO scores (chart_id, floors, rescued, role_id) VALUES (?, ?, ?, ?)");
    insert.bind(1, getLocalChart()).bind(2, floors).bind(3, rescued).bind(4, roleId).step();
}

std::vector<DesktopServiceStore::BoardRow> DesktopServiceStore::getBoard(int board) {
    // Board 1 ranks by the best run, 2 by all floors and 3 by all rescued. Runs of 10 and 25
    // floors give 25 on board 1 and 35 on board 2.
    const char* aggregate = board == 1   ? "MAX(s.floors)"
                            : board == 2 ? "SUM(s.floors)"
                                         : "SUM(s.rescued)";
    // The role shown is the one of the entry's latest run.
    std::string sql = std::string("SELECT s.chart_id, COALESCE(c.name, ''), ") + aggregate +
                      " AS record, (SELECT role_id FROM scores l WHERE l.chart_id = s.chart_id"
                      " ORDER BY l.id DESC LIMIT 1) FROM scores s"
                      " LEFT JOIN charts c ON c.chart_id = s.chart_id"
                      " GROUP BY s.chart_id ORDER BY record DESC, s.chart_id";
    std::vector<BoardRow> rows;
    // The choice above treats every other number as board 3, so numbers outside 1 to 3 are turned
    // away here with an empty list.
    if (board < 1 || board > 3)
        return rows;
    Statement query(db_, sql.c_str());
    while (query.step()) {
        BoardRow row;
        // Places follow the row order, so equal records still get different places: 50, 50 and 30
        // become 1, 2 and 3. Ties are ordered by chart id, which keeps the order stable between
        // calls.
        row.place = static_cast<int>(rows.size()) + 1;
        row.chartId = query.getText(0);
        row.name = query.getText(1);
        row.record = query.getInt(2);
        row.roleId = query.getInt(3);
        rows.push_back(row);
    }
    return rows;
}

// Returns the cloud record tied to the account, creating one when there is none. Linking the same
// account again finds the stored row and uses up no id.
CloudRecordValues DesktopServiceStore::linkCloud(const std::string& fbId) {
    CloudRecordValues record;
    Statement query(db_,
                    "SELECT oid, player_name, coin, diamond, ads_off, treasure_group, best_record,"
                    " friend_count, chart_id, words FROM cloud WHERE fb_id = ?");
    query.bind(1, fbId);
    if (query.step()) {
        record.strOID = query.getText(0);
        record.strPlayerName = query.getText(1);
        record.iCoin = query.getInt(2);
        record.iDiamond = query.getInt(3);
        record.bAdsOff = query.getInt(4) != 0;
        record.iTreasureGroup = query.getInt(5);
        record.iBestRecord = query.getInt(6);
        record.iFriendCount = query.getInt(7);
        record.strChartID = query.getText(8);
        splitWords(query.getText(9), record.aiRoleAch);
        return record;
    }
    // The caller gets a default record with only the new id filled in. The row has an empty player
    // name, which keeps it out of getFriendScores until a name is stored.
    record.strOID = nextId("next_cloud", 'C');
    Statement insert(db_,
                     "INSERT INTO cloud (oid, fb_id, player_name, coin, diamond, ads_off,"
                     " treasure_group, best_record, friend_count, chart_id, words)"
                     " VALUES (?, ?, '', 0, 0, 0, 0, 0, 0, '', ?)");
    insert.bind(1, record.strOID).bind(2, fbId).bind(3, joinWords(record.aiRoleAch)).step();
    return record;
}

// Saves by record id, inserting the row if it is not there. The update leaves fb_id out, so an
// upload keeps the link made by linkCloud; a row first created here has no account, and the UNIQUE
// column accepts several NULLs.
void DesktopServiceStore::storeCloud(const CloudRecordValues& record) {
    Statement update(db_,
                     "INSERT INTO cloud (oid, fb_id, player_name, coin, diamond, ads_off,"
                     " treasure_group, best_record, friend_count, chart_id, words)"
                     " VALUES (?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(oid) DO UPDATE SET"
                     " player_name = excluded.player_name, coin = excluded.coin,"
                     " diamond = excluded.diamond, ads_off = excluded.ads_off,"
                     " treasure_group = excluded.treasure_group,"
                     " best_record = excluded.best_record, friend_count = excluded.friend_count,"
                     " chart_id = excluded.chart_id, words = excluded.words");
    update.bind(1, record.strOID)
        .bind(2, record.strPlayerName)
        .bind(3, record.iCoin)
        .bind(4, record.iDiamond)
        .bind(5, record.bAdsOff ? 1 : 0)
        .bind(6, record.iTreasureGroup)
        .bind(7, record.iBestRecord)
        .bind(8, record.iFriendCount)
        .bind(9, record.strChartID)
        .bind(10, joinWords(record.aiRoleAch))
        .step();
}

// Results follow the order of the ids asked for. Unknown accounts and records without a name are
// left out, so the list can be shorter than the request, and an id given twice is answered twice.
std::vector<DesktopServiceStore::FriendScore> DesktopServiceStore::getFriendScores(
    const std::vector<std::string>& fbIds) {
    std::vector<FriendScore> scores;
    for (const std::string& fbId : fbIds) {
        Statement query(db_,
                        "SELECT player_name, best_record FROM cloud"
                        " WHERE fb_id = ? AND player_name <> ''");
        query.bind(1, fbId);
        // One step is enough, because fb_id is unique and at most one row can match.
        if (query.step())
            scores.push_back(FriendScore{fbId, query.getText(0), query.getInt(1)});
    }
    return scores;
}

// Updates the name and record of an existing account and leaves its other values alone, or creates
// a row for an account that has none.
void DesktopServiceStore::setFriendRecord(const std::string& fbId, const std::string& playerName,
                                          int bestRecord) {
    Statement update(db_, "UPDATE cloud SET player_name = ?, best_record = ? WHERE fb_id = ?");
    update.bind(1, playerName).bind(2, bestRecord).bind(3, fbId).step();
    // SQLite counts the rows an UPDATE matched, even when their values stay the same. The count
    // must be read before nextId runs further statements that would change it.
    if (sqlite3_changes(db_) > 0)
        return;
    CloudRecordValues record;
    Statement insert(db_,
                     "INSERT INTO cloud (oid, fb_id, player_name, coin, diamond, ads_off,"
                     " treasure_group, best_record, friend_count, chart_id, words)"
                     " VALUES (?, ?, ?, 0, 0, 0, 0, ?, 0, '', ?)");
    insert.bind(1, nextId("next_cloud", 'C'))
        .bind(2, fbId)
        .bind(3, playerName)
        .bind(4, bestRecord)
        .bind(5, joinWords(record.aiRoleAch))
        .step();
}

// Files the purchase under the local chart, which getLocalChart registers first if there is none.
// Buying the same role again adds another row.
void DesktopServiceStore::logConsume(int roleId) {
    Statement insert(db_, "INSERT INTO consumption (chart_id, role_id) VALUES (?, ?)");
    insert.bind(1, getLocalChart()).bind(2, roleId).step();
}
