#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Platform/JniItfBridge.h"

// A Java side for tests: records every call as "Name Signature arg,arg,..." (strings in
// quotes, booleans as true/false), answers from a table of results, and can lack methods.
// Installs itself as the game's binding while it lives.
class RecordingJniItf : public JniItfBridge {
  public:
    RecordingJniItf() { JniItfBridge::SetBinding(this); }
    ~RecordingJniItf() override { JniItfBridge::SetBinding(nullptr); }

    bool CallStaticMethod(const char* szName, const char* szSignature,
                          const std::vector<JavaValue>& vecArgs, JavaValue* poResult) override {
        std::string strKey = std::string(szName) + " " + szSignature;
        if (missing.count(szName))
            return false;
        std::string strCall = strKey + " ";
        for (std::size_t i = 0; i < vecArgs.size(); ++i) {
            if (i > 0)
                strCall += ",";
            strCall += Text(vecArgs[i]);
        }
        calls.push_back(strCall);
        auto oResult = results.find(szName);
        if (poResult && oResult != results.end())
            *poResult = oResult->second;
        return true;
    }

    static std::string Text(const JavaValue& roValue) {
        switch (roValue.eType) {
            case JavaValue::Type_Int:
                return std::to_string(roValue.iValue);
            case JavaValue::Type_Bool:
                return roValue.bValue ? "true" : "false";
            case JavaValue::Type_String:
                return "\"" + roValue.strValue + "\"";
            default:
                return "void";
        }
    }

    std::vector<std::string> calls;
    std::map<std::string, JavaValue> results;  // by method name
    std::set<std::string> missing;             // method names JniItf lacks
};
