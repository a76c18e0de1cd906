#include "Classes/Platform/JniItfBridge.h"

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
    if (_poBinding && _poBinding->CallStaticMethod(szName, szSignature, vecArgs, poResult))
        return true;
    MyDebug::Log(iLogType, "%s", szMissing);
    return false;
}
