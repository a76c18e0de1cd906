#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/CloudRecordValues.h"

struct sqlite3;

// The ranking and cloud services of the desktop's Java side, kept in a SQLite database in the
// data directory: chart entries (the player's ranking accounts), the scores this machine
// recorded (the three boards are made from them), cloud records by Facebook id, and the log
// of roles bought. Ids are handed out in sequence ("L000000001", "C000000001"), so runs
// repeat. A database that cannot be read is set aside with one log line and a fresh one
// starts; a later failure of a statement is logged and the request does nothing.
class DesktopServiceStore {
  public:
    struct ChartEntry {
        std::string chartId;
        std::string name;
    };
    struct BoardRow {
        int place = 0;
        std::string chartId;
        std::string name;
        int record = 0;
        int roleId = 0;
    };
    struct FriendScore {
        std::string fbId;
        std::string playerName;
        int bestRecord = 0;
    };

    // Opens or creates the database at `path`; never null (an in-memory database when the
    // file cannot be made at all).
    static std::unique_ptr<DesktopServiceStore> open(const std::string& path);
    ~DesktopServiceStore();
    DesktopServiceStore(const DesktopServiceStore&) = delete;
    DesktopServiceStore& operator=(const DesktopServiceStore&) = delete;

    // The entry of chartId with its name set (made when missing); an empty id takes this
    // machine's entry when it has no name yet, or a new one. It becomes this machine's entry.
    ChartEntry registerChart(const std::string& chartId, const std::string& name);
    // The chart id of this machine's entry, made (without a name) when there is none.
    std::string getLocalChart();
    // One finished run of this machine's entry.
    void recordScore(int floors, int rescued, int roleId);
    // Board 1: best floors of one run; 2: floors of all runs; 3: partners rescued. Rows by
    // record, highest first, places from 1.
    std::vector<BoardRow> getBoard(int board);
    // The cloud record of a Facebook id, made empty (no player name) when there is none.
    CloudRecordValues linkCloud(const std::string& fbId);
    // Stores the record under its OID.
    void storeCloud(const CloudRecordValues& record);
    // The scores of the ids that have a cloud record with a player name, in the given order.
    std::vector<FriendScore> getFriendScores(const std::vector<std::string>& fbIds);
    // The cloud record of another player (a Facebook friend): made when missing, else its
    // player name and best record are set.
    void setFriendRecord(const std::string& fbId, const std::string& playerName, int bestRecord);
    void logConsume(int roleId);
    // True when the file had to be replaced at opening.
    bool wasReset() const { return reset_; }

  private:
    explicit DesktopServiceStore(sqlite3* db) : db_(db) {}
    std::string nextId(const char* counter, char prefix);
    std::string getMeta(const std::string& key);
    void setMeta(const std::string& key, const std::string& value);

    sqlite3* db_;
    bool reset_ = false;
};
