#include "Classes/Data/MyJsonTable.h"

#include <cfloat>
#include <cstdint>

#include <rapidjson/error/en.h>

#include "Classes/Frame/MyDebug.h"
#include "engine/io/FileUtils.h"

bool LoadJsonTable(const std::string& szPath,
                   const std::function<void(const rapidjson::Value&)>& fnRow) {
    rapidjson::Document oDocument(nullptr, 1024);
    std::string szText = engine::FileUtils::getInstance().getStringFromFile(szPath);
    // In place: the strings stay in the text, which lives as long as the document; rows copy
    // what they keep. Iterative, so that a damaged file of deeply nested brackets is a parse
    // error and not a stack overflow.
    oDocument.ParseInsitu<rapidjson::kParseIterativeFlag>(&szText[0]);
    if (oDocument.HasParseError()) {
        MyDebug::Log(LogType_Manager, "JsonReader parse %s error %s", szPath.c_str(),
                     rapidjson::GetParseError_En(oDocument.GetParseError()));
        return false;
    }
    if (!oDocument.IsArray()) {
        MyDebug::Log(LogType_Manager, "JsonReader parse %s error, is not array", szPath.c_str());
        return false;
    }
    rapidjson::SizeType uiIndex = 0;
    for (const rapidjson::Value& oRow : oDocument.GetArray()) {
        if (oRow.IsObject()) {
            fnRow(oRow);
        } else {
            MyDebug::Log(LogType_Manager, "JsonReader parse %s error, row %u is not object",
                         szPath.c_str(), uiIndex);
        }
        ++uiIndex;
    }
    return true;
}

namespace {

// The value as a signed 32-bit integer: doubles are truncated, wider integers wrap.
int ToInt32(const rapidjson::Value& oValue) {
    if (oValue.IsInt())
        return oValue.GetInt();
    if (oValue.IsInt64())
        return static_cast<int>(static_cast<std::int64_t>(oValue.GetInt64()));
    if (oValue.IsUint64())
        return static_cast<int>(static_cast<std::uint64_t>(oValue.GetUint64()));
    double dValue = oValue.GetDouble();
    if (!(dValue > -2147483649.0 && dValue < 2147483648.0))
        return 0;
    return static_cast<int>(dValue);
}

}  // namespace

bool MyJsonRow::HasKey(const char* szKey) const {
    return _roRow.HasMember(szKey);
}

int MyJsonRow::GetInt(const char* szKey) const {
    auto it = _roRow.FindMember(szKey);
    if (it == _roRow.MemberEnd())
        return 0;
    if (!it->value.IsNumber()) {
        MyDebug::Log(LogType_Table, "%s %s is not a number", _szRowType, szKey);
        return 0;
    }
    return ToInt32(it->value);
}

float MyJsonRow::GetFloat(const char* szKey) const {
    auto it = _roRow.FindMember(szKey);
    if (it == _roRow.MemberEnd())
        return 0.0f;
    if (!it->value.IsNumber()) {
        MyDebug::Log(LogType_Table, "%s %s is not a number", _szRowType, szKey);
        return 0.0f;
    }
    // A double beyond the float range has no float value; the nearest one stands for it.
    double dValue = it->value.GetDouble();
    if (dValue > FLT_MAX)
        return FLT_MAX;
    if (dValue < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(dValue);
}

unsigned int MyJsonRow::GetChecked(const char* szKey, const char* szField,
                                   unsigned int uiLimit) const {
    int iValue = GetInt(szKey);
    // Compared as unsigned, so negative input is out of range too.
    if (static_cast<unsigned int>(iValue) > uiLimit) {
        MyDebug::Log(LogType_Table, "%s unspport %s %d", _szRowType, szField, iValue);
        return 0;
    }
    return static_cast<unsigned int>(iValue);
}

unsigned char MyJsonRow::GetUChar(const char* szKey, const char* szField) const {
    return static_cast<unsigned char>(GetChecked(szKey, szField, 254));
}

unsigned short MyJsonRow::GetUShort(const char* szKey, const char* szField) const {
    return static_cast<unsigned short>(GetChecked(szKey, szField, 65534));
}

int MyJsonRow::GetEnum(const char* szKey, const char* szField, int iMax) const {
    return static_cast<int>(GetChecked(szKey, szField, static_cast<unsigned int>(iMax)));
}

std::string MyJsonRow::GetString(const char* szKey) const {
    auto it = _roRow.FindMember(szKey);
    if (it == _roRow.MemberEnd() || !it->value.IsString()) {
        MyDebug::Log(LogType_Table, "%s %s is not a string", _szRowType, szKey);
        return std::string();
    }
    return std::string(it->value.GetString(), it->value.GetStringLength());
}
