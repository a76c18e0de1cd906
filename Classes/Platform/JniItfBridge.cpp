/*
 * Builds the values passed to Java and routes static calls through one installed binding. Until
 * the host sets a binding, and again after it sets null, Call only logs and returns false.
 */
#include "Classes/Platform/JniItfBridge.h"

#include <cstring>

#include "Classes/Frame/MyDebug.h"

JniItfBridge* JniItfBridge::_poBinding = nullptr;

JavaValue JavaValue::Int(int iValue) {
    JavaValue oValue;
    oValue.eType = Type_Int;
    oValue.iValue = iValue;
    return oValue;
}

JavaValue JavaValue::Bool(bool bValue) {
    JavaValue oValue;
    oValue.eType = Type_Bool;
    oValue.bValue = bValue;
    return oValue;
}

JavaValue JavaValue::String(const char* szValue) {
    JavaValue oValue;
    oValue.eType = Type_String;
    oValue.strValue = szValue ? szValue : "";
    return oValue;
}

JniItfBridge* JniItfBridge::GetBinding() {
    return _poBinding;
}

void JniItfBridge::SetBinding(JniItfBridge* poBinding) {
    _poBinding = poBinding;
}

bool JniItfBridge::Call(int iLogType, const char* szMissing, const char* szName,
                        const char* szSignature, const std::vector<JavaValue>& vecArgs,
                        JavaValue* poResult) {
    // The null check comes first, so with no binding poResult is left untouched.
    if (_poBinding && _poBinding->CallStaticMethod(szName, szSignature, vecArgs, poResult))
        return true;
    MyDebug::Log(iLogType, "%s", szMissing);
    return false;
}

bool JniItfBridge::ArgumentsFit(const char* szSignature, const std::vector<JavaValue>& vecArgs) {
    static const char szString[] = "Ljava/lang/String;";
    if (!szSignature || szSignature[0] != '(')
        return false;
    const char* pcAt = szSignature + 1;
    std::size_t uArg = 0;
    while (*pcAt != ')') {
        if (uArg >= vecArgs.size())
            return false;
        JavaValue::Type eWanted;
        if (*pcAt == 'I') {
            eWanted = JavaValue::Type_Int;
            ++pcAt;
        } else if (*pcAt == 'Z') {
            eWanted = JavaValue::Type_Bool;
            ++pcAt;
        } else if (std::strncmp(pcAt, szString, sizeof(szString) - 1) == 0) {
            eWanted = JavaValue::Type_String;
            pcAt += sizeof(szString) - 1;
        } else {
            // A signature with no ")" is rejected here at the latest, since its terminating null
            // matches no type.
            return false;
        }
        if (vecArgs[uArg++].eType != eWanted)
            return false;
    }
    return uArg == vecArgs.size();
}
