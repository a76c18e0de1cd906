/*
 * Formats printf-style messages into a fixed buffer and hands them to the engine log, on Android
 * to the system log too. Log drops type 0 and passes the rest to the instance made on first use.
 */
#include "Classes/Frame/MyDebug.h"

#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

MyDebug* MyDebug::_poInstance = nullptr;

MyDebug* MyDebug::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyDebug();
    return _poInstance;
}

void MyDebug::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

void MyDebug::Log(int iType, const char* szFormat, ...) {
    if (iType == 0)
        return;
    va_list oArguments;
    va_start(oArguments, szFormat);
    GetInstance()->Handle(szFormat, oArguments);
    va_end(oArguments);
}

void MyDebug::Handle(const char* szFormat, va_list oArguments) {
    // Room for the message, the line feed and the terminating zero.
    char szBuffer[_MAX_LOG_LENGTH + 2];
    int iLength = std::vsnprintf(szBuffer, _MAX_LOG_LENGTH + 1, szFormat, oArguments);
    if (iLength < 0)
        return;
    // vsnprintf returns the uncut length: for 20000 characters it is lowered to 16381, so the line
    // feed and the zero fill the last two bytes.
    if (iLength > _MAX_LOG_LENGTH)
        iLength = _MAX_LOG_LENGTH;
    szBuffer[iLength] = '\n';
    szBuffer[iLength + 1] = '\0';
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, "Cryptrail", "%s", szBuffer);
#endif
    engine::writeLog(std::string_view(szBuffer, static_cast<std::size_t>(iLength)));
}
