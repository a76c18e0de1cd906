package org.cryptrail.test;

import java.util.ArrayList;
import java.util.List;

// The Facebook plug-in's Java class as the game's binding expects it, for the binding test:
// every operation records its name and arguments, and helpers call the natives from Java.
public class FacebookPlugin {
    private static final List<String> calls = new ArrayList<>();
    public static boolean loggedIn = false;
    public static String userId = "10203";
    public static String[] permissions = {"public_profile"};

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void init() { record("init()"); }
    public static boolean isLoggedIn() { return loggedIn; }
    public static void login() { record("login()"); }
    public static String getUserID() { return userId; }
    public static String[] getPermissionList() { return permissions; }
    public static void requestReadPermissions(String[] names) {
        record("requestReadPermissions(" + String.join(",", names) + ")");
    }
    public static void requestPublishPermissions(String[] names) {
        record("requestPublishPermissions(" + String.join(",", names) + ")");
    }
    public static void api(String path, String method, String[] keysAndValues, String tag) {
        record("api(" + path + "," + method + ",[" + String.join(",", keysAndValues) + "]," + tag + ")");
    }
    public static void share(int type, String link, String title, String text, String image) {
        record("share(" + type + "," + link + "," + title + "," + text + "," + image + ")");
    }
    public static void inviteFriendsWithDialog(String appLink, String preview) {
        record("inviteFriendsWithDialog(" + appLink + "," + preview + ")");
    }
    public static void inviteFriendsWithInviteIds(String[] ids, String title, String text) {
        record("inviteFriendsWithInviteIds([" + String.join(",", ids) + "]," + title + "," + text + ")");
    }

    // The plug-in's answers, as natives.
    public static native void onLogin(boolean ok, String message);
    public static native void onSharedSuccess(String message);
    public static native void onSharedFailed(String message);
    public static native void onSharedCancel();
    public static native void onAPI(String tag, String answer);
    public static native void onPermission(boolean ok, String message);
    public static native void onFetchFriends(boolean ok, String message);
    public static native void onRequestInvitableFriends(String[] idsAndNames);
    public static native void onInviteFriendsWithInviteIdsResult(boolean ok, String message);
    public static native void onInviteFriendsResult(boolean ok, String message);
    public static native void onGetUserInfo(String id, String name, String lastName,
                                            String firstName, String email, boolean installed);

    // Helpers the test calls: the answers a phone's plug-in would send, from another thread too.
    public static void answerLoginThenUser() {
        loggedIn = true;
        onLogin(true, "ok");
        onGetUserInfo(userId, "Zo\u00eb \ud83d\udc80", "Graves", "Zo\u00eb", null, true);
    }
    public static void answerFromThread(final String tag, final String answer) throws InterruptedException {
        Thread thread = new Thread(() -> onAPI(tag, answer));
        thread.start();
        thread.join();
    }
    public static void answerEverythingElse() {
        onSharedSuccess("posted");
        onSharedFailed("failed");
        onSharedCancel();
        onPermission(false, "denied");
        onFetchFriends(true, "");
        onRequestInvitableFriends(new String[] {"inv-1", "Edgar", "inv-2", "Fiona"});
        onInviteFriendsWithInviteIdsResult(true, "sent");
        onInviteFriendsResult(false, "cancelled");
    }
}
