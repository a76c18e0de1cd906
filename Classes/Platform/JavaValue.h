#pragma once

#include <string>

// One argument or result of a call to the app's Java side: an int (I), a boolean (Z) or a
// string (Ljava/lang/String;). Strings are UTF-8 on this side; a null Java string is empty.
struct JavaValue {
    enum Type { Type_Void, Type_Int, Type_Bool, Type_String };

    Type eType = Type_Void;
    int iValue = 0;
    bool bValue = false;
    std::string strValue;

    static JavaValue Int(int iValue);
    static JavaValue Bool(bool bValue);
    // A null text is passed as an empty string.
    static JavaValue String(const char* szValue);
};
