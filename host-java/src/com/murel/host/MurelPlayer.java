package com.murel.host;

/** Publishes the host activity that the game calls into; the game reads it anew for every call. */
public final class MurelPlayer {
    public static volatile Object currentActivity;

    private MurelPlayer() {}
}
