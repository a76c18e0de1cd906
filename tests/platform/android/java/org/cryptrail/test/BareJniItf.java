package org.cryptrail.test;

// A bridge class without any of the methods the game calls or the natives it offers.
public class BareJniItf {
    public static int unrelated() { return 0; }
}
