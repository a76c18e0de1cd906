#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/JniItfBridge.h"

// The JNI binding of the game's Java bridge: calls static methods of the app's JniItf class
// through the process's JavaVM and registers the native answers on it. The class is found
// once, when the binding is made on a thread that sees the app's classes, and kept through a
// global reference (threads attached later cannot find app classes by name). Every lookup and
// call is followed by an exception check: a pending Java exception is logged and cleared, so
// a missing method or a throwing one is never fatal.
class JniItfBinding : public JniItfBridge {
  public:
    // className in JNI form ("org/cryptrail/app/JniItf"): the Java package is a setting.
    // Registers the native methods of JniItfNatives with RegisterNatives. Null (logged) when
    // the class cannot be found.
    static std::unique_ptr<JniItfBinding> create(JavaVM* vm, const char* className);
    ~JniItfBinding() override;

    bool CallStaticMethod(const char* szName, const char* szSignature,
                          const std::vector<JavaValue>& vecArgs, JavaValue* poResult) override;

    // How many of the native methods the Java class declared and took.
    int getRegisteredNativeCount() const { return registeredNatives_; }

  private:
    JniItfBinding(JavaVM* vm, jclass globalClass, std::string className);
    // The calling thread's environment; attaches the thread when it is not yet attached.
    JNIEnv* getEnv();

    JavaVM* vm_;
    jclass class_;
    std::string className_;
    int registeredNatives_ = 0;
};

// Logs and clears a pending Java exception; returns whether there was one. `what` names the
// lookup or call in the log line.
bool clearJavaException(JNIEnv* env, const std::string& what);
// A Java string as UTF-8; a null string reads as empty.
std::string readJavaString(JNIEnv* env, jstring text);
// A new local Java string from UTF-8 (through UTF-16); null only when the JVM is out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text);
