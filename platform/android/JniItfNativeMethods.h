#pragma once

#include <jni.h>

// Registers the native methods of JniItf (the ad notifications and the ranking and cloud
// answers) on the class, one by one, so a class that lacks one still gets the others. Each
// native copies its arguments (null strings read as empty) and hands them to JniItfNatives,
// which posts them to the main thread. Returns how many were registered.
int registerJniItfNatives(JNIEnv* env, jclass jniItf);
// How many native methods JniItf declares.
int getJniItfNativeCount();
