#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

// The table convention shared by every table manager.
//
// LoadJsonTable reads a table file through the search paths and hands each row object to the
// caller; MyJsonRow reads one row's keys with the range rule; MyTableRows owns the rows and
// indexes them by identifier.

// Reads and parses the file and calls fnRow for each element, first to last. Logs and loads
// nothing when the text does not parse or the root is not an array; an element that is not an
// object is logged and skipped. Returns false when no rows were read at all for those reasons.
bool LoadJsonTable(const std::string& szPath,
                   const std::function<void(const rapidjson::Value&)>& fnRow);

// Field readers for one row. An absent or non-numeric numeric key reads as 0; an out-of-range
// value becomes 0 and logs "<row type> unspport <field> %d" with the rejected value.
class MyJsonRow {
  public:
    MyJsonRow(const rapidjson::Value& oRow, const char* szRowType)
        : _roRow(oRow), _szRowType(szRowType) {}

    int GetInt(const char* szKey) const;
    // Read as double, narrowed to float; beyond the float range, the largest float of that sign.
    float GetFloat(const char* szKey) const;
    // Accepted: 0 to 254.
    unsigned char GetUChar(const char* szKey, const char* szField) const;
    // Accepted: 0 to 65534.
    unsigned short GetUShort(const char* szKey, const char* szField) const;
    // Accepted: 0 to iMax.
    int GetEnum(const char* szKey, const char* szField, int iMax) const;
    // Required key; a missing or non-string value is logged and reads as empty.
    std::string GetString(const char* szKey) const;
    bool HasKey(const char* szKey) const;

  private:
    unsigned int GetChecked(const char* szKey, const char* szField, unsigned int uiLimit) const;

    const rapidjson::Value& _roRow;
    const char* _szRowType;
};

// Owns a table's rows and maps identifiers to them. A later row with the same identifier
// replaces the earlier one in the map; the earlier stays owned until Clear().
template <typename TKey, typename TRow>
class MyTableRows {
  public:
    // The row is taken by reference so that a key read from it is read before the move.
    TRow* Add(TKey oKey, std::unique_ptr<TRow>&& poRow) {
        TRow* poRaw = poRow.get();
        _oOwned.push_back(std::move(poRow));
        _oMap[oKey] = poRaw;
        return poRaw;
    }
    // Null on a miss; never allocates.
    TRow* Find(const TKey& oKey) const {
        auto it = _oMap.find(oKey);
        return it == _oMap.end() ? nullptr : it->second;
    }
    void Clear() {
        _oMap.clear();
        _oOwned.clear();
    }
    const std::map<TKey, TRow*>& GetMap() const { return _oMap; }
    std::size_t Size() const { return _oMap.size(); }

  private:
    std::map<TKey, TRow*> _oMap;
    std::vector<std::unique_ptr<TRow>> _oOwned;
};
