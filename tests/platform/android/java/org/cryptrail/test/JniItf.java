package org.cryptrail.test;

import java.util.ArrayList;
import java.util.List;

// The app's bridge class as the game expects it, for the bridge test: every method the game
// calls records its name and arguments, and helpers call the native answers from Java.
public class JniItf {
    private static final List<String> calls = new ArrayList<>();
    public static String version = "3.1.4";
    public static boolean network = true;
    public static boolean throwOnShowAd = false;

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // A string as the test checks it: its text and how many characters Java sees in it.
    private static String text(String value) {
        if (value == null) return "null";
        return "\"" + value + "\"#" + value.codePointCount(0, value.length());
    }

    // Ads, share and store.
    public static void PrepareAd() { record("PrepareAd()"); }
    public static void ShowAdBanner(boolean show) { record("ShowAdBanner(" + show + ")"); }
    public static void ShowAd() {
        record("ShowAd()");
        if (throwOnShowAd) throw new IllegalStateException("no ad loaded");
    }
    public static void ShowVideoAd() { record("ShowVideoAd()"); }
    public static void ShowLeaderboard() { record("ShowLeaderboard()"); }
    public static void UpdateLeaderboardScore(int score) {
        record("UpdateLeaderboardScore(" + score + ")");
    }
    public static void ShareToFB(int score) { record("ShareToFB(" + score + ")"); }
    public static void ShareToTwitter(int floors) { record("ShareToTwitter(" + floors + ")"); }
    public static void OpenUrlWithUIWebView(String url) {
        record("OpenUrlWithUIWebView(" + text(url) + ")");
    }
    public static String GetAppVersion() {
        record("GetAppVersion()");
        return version;
    }
    public static boolean C2JIsNetworkLink() {
        record("C2JIsNetworkLink()");
        return network;
    }

    // Rankings and cloud data.
    public static boolean C2JInitData(String chartId, String name) {
        record("C2JInitData(" + text(chartId) + "," + text(name) + ")");
        return true;
    }
    public static boolean C2JUpdateScore(int checked, int floors, int rescued, int roleId) {
        record("C2JUpdateScore(" + checked + "," + floors + "," + rescued + "," + roleId + ")");
        return true;
    }
    public static boolean C2JGetRank(int board) {
        record("C2JGetRank(" + board + ")");
        return true;
    }
    public static boolean C2JFBLink(String fbId) {
        record("C2JFBLink(" + text(fbId) + ")");
        return true;
    }
    public static boolean C2JUploadData(String oid, String name, int coin, int diamond,
            boolean adsOff, int treasureGroup, int bestRecord, int friendCount, String chartId,
            int r0, int r1, int r2, int r3, int a0, int a1, int a2, int a3, int a4, int a5, int a6,
            int a7, int a8, int a9, int a10, int a11, int a12, int a13, int a14, int a15, int a16,
            int a17, int a18) {
        record("C2JUploadData(" + text(oid) + "," + text(name) + "," + coin + "," + diamond + ","
                + adsOff + "," + treasureGroup + "," + bestRecord + "," + friendCount + ","
                + text(chartId) + "," + r0 + "," + r1 + "," + r2 + "," + r3 + "," + a0 + "," + a1
                + "," + a2 + "," + a3 + "," + a4 + "," + a5 + "," + a6 + "," + a7 + "," + a8 + ","
                + a9 + "," + a10 + "," + a11 + "," + a12 + "," + a13 + "," + a14 + "," + a15 + ","
                + a16 + "," + a17 + "," + a18 + ")");
        return true;
    }
    public static boolean C2JGetFriendData(String fbIds) {
        record("C2JGetFriendData(" + text(fbIds) + ")");
        return true;
    }
    public static boolean C2JLogConsume(int roleId) {
        record("C2JLogConsume(" + roleId + ")");
        return true;
    }

    // The answers, implemented by the game.
    static native void onAdClick();
    static native void onVideoAdCompleted();
    static native void J2CGetData(String chartId, String name);
    static native void J2CGetRank(int unused, int place, String name, int record, int roleId);
    static native void J2CGetList(int unused, int place, String name, int record, int roleId);
    static native void J2CGetListFinish(int unused);
    static native void J2CFBLinkResponse(String oid, String playerName, int coin, int diamond,
            boolean adsOff, int treasureGroup, int bestRecord, int friendCount, String chartId,
            int r0, int r1, int r2, int r3, int a0, int a1, int a2, int a3, int a4, int a5, int a6,
            int a7, int a8, int a9, int a10, int a11, int a12, int a13, int a14, int a15, int a16,
            int a17, int a18);
    static native void J2CGetFriendDataResponse(String fbId, String playerName, int bestRecord);
    static native void J2CGetFriendDataFinishResponse();

    // What the test asks the Java side to answer.
    public static void sendAdNotes() {
        onAdClick();
        onVideoAdCompleted();
    }
    public static void sendGetData(String chartId, String name) { J2CGetData(chartId, name); }
    public static void sendBoard() {
        J2CGetRank(1, 12, "Ada", 230, 5);
        J2CGetList(1, 1, null, 999, 0);
        J2CGetListFinish(3);
    }
    public static void sendFBLink(String playerName) {
        J2CFBLinkResponse("oid-\u00e9t\u00e9", playerName, 1500, 33, true, 1, 88, 4, "chart-9",
                32, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -19);
    }
    public static void sendFriends() {
        J2CGetFriendDataResponse("222", "Bea\ud83d\ude00", 71);
        J2CGetFriendDataResponse(null, null, 3);
        J2CGetFriendDataFinishResponse();
    }
    // The answers from a thread of the Java side's own.
    public static void sendFromWorker() throws InterruptedException {
        Thread worker = new Thread(() -> {
            J2CGetData("W-1", "FromWorker");
            onAdClick();
        });
        worker.start();
        worker.join();
    }
}
