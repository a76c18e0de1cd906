#pragma once

#include <vector>

#include "Classes/Platform/JavaValue.h"

// The game's way to the static methods of the app's Java bridge class JniItf. The host gives
// the game one binding (JNI on Android, an in-process stand-in on the desktop); the game
// never sees how it reaches Java. Answers come back through JniItfNatives.
class JniItfBridge {
  public:
    virtual ~JniItfBridge() = default;

    // Calls JniItf's static method szName of JNI signature szSignature (for example
    // "(IIII)Z") with vecArgs, on the main thread. Returns false, having invoked nothing, when
    // JniItf has no such method or the arguments do not match the signature. When the method
    // returns a value and poResult is not null, *poResult receives it. A Java exception
    // thrown by the method is logged and cleared; the call then counts as made.
    virtual bool CallStaticMethod(const char* szName, const char* szSignature,
                                  const std::vector<JavaValue>& vecArgs, JavaValue* poResult) = 0;

    // The host's binding; null when there is no Java side.
    static JniItfBridge* GetBinding();
    // Not owned: the host keeps it alive until it sets another one or null.
    static void SetBinding(JniItfBridge* poBinding);

    // Calls through the binding. When there is no binding or no such method, nothing is
    // invoked and szMissing is logged under iLogType; returns whether the method was called.
    static bool Call(int iLogType, const char* szMissing, const char* szName,
                     const char* szSignature, const std::vector<JavaValue>& vecArgs = {},
                     JavaValue* poResult = nullptr);

    // True when vecArgs are, in number and type, the parameters of the JNI signature (I, Z and
    // Ljava/lang/String; are carried; any other parameter type never fits).
    static bool ArgumentsFit(const char* szSignature, const std::vector<JavaValue>& vecArgs);

  private:
    static JniItfBridge* _poBinding;
};
