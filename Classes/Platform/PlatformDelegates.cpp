/*
 * Each destructor passes this to ForgetDelegate, where overload resolution on the delegate's type
 * picks which registration to clear.
 */
#include "Classes/Platform/PlatformDelegates.h"

#include "Classes/Platform/MyPlatformInterface.h"

PlatformAdDelegate::~PlatformAdDelegate() {
    MyPlatformInterface::ForgetDelegate(this);
}

PlatformVideoAdDelegate::~PlatformVideoAdDelegate() {
    MyPlatformInterface::ForgetDelegate(this);
}

PlatformShareDelegate::~PlatformShareDelegate() {
    MyPlatformInterface::ForgetDelegate(this);
}
