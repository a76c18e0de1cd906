#pragma once

#include <jni.h>

#include <string>

#ifndef CRYPTRAIL_TEST_CLASSES
#define CRYPTRAIL_TEST_CLASSES "."
#endif

// The one JVM of a test process (a process can start only one), with the test's classes on
// its class path; null when it did not start.
inline JavaVM* TestJvm() {
    static JavaVM* poVM = [] {
        std::string strClassPath = std::string("-Djava.class.path=") + CRYPTRAIL_TEST_CLASSES;
        JavaVMOption aoOptions[3];
        aoOptions[0].optionString = const_cast<char*>(strClassPath.c_str());
        aoOptions[1].optionString = const_cast<char*>("-Xrs");  // the JVM leaves signals alone
        // Many test processes start a JVM side by side.
        aoOptions[2].optionString = const_cast<char*>("-Xmx64m");
        JavaVMInitArgs oArgs;
        oArgs.version = JNI_VERSION_1_8;
        oArgs.nOptions = 3;
        oArgs.options = aoOptions;
        oArgs.ignoreUnrecognized = JNI_FALSE;
        JavaVM* poMade = nullptr;
        JNIEnv* poEnv = nullptr;
        if (JNI_CreateJavaVM(&poMade, reinterpret_cast<void**>(&poEnv), &oArgs) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return poMade;
    }();
    return poVM;
}
