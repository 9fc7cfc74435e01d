package com.murel.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The host activity of the desktop build: it answers every host call the game makes and prints
 * each one, so a desktop run shows what a phone's host application would be asked to do.
 */
public class MurelActivity {
    private final List<String> calls = new ArrayList<>();
    private int appLanguage = 1;
    private boolean allowQuit = true;

    public static MurelActivity start() {
        MurelActivity activity = new MurelActivity();
        MurelPlayer.currentActivity = activity;
        return activity;
    }

    private static final boolean ECHO = !"false".equals(System.getProperty("murel.host.echo"));

    private void note(String call) {
        synchronized (calls) {
            calls.add(call);
        }
        if (ECHO) {
            System.out.println("host: " + call);
            System.out.flush();
        }
    }

    /** Every call received so far, oldest first, as "Name(arg;arg;)". */
    public String[] Calls() {
        synchronized (calls) {
            return calls.toArray(new String[0]);
        }
    }

    public void SetAppLanguage(int language) { appLanguage = language; }
    public void SetAllowQuit(boolean allow) { allowQuit = allow; }

    public int AllowZorvuQuit() { note("AllowZorvuQuit()"); return allowQuit ? 0 : 1; }
    public String GetAppType() { note("GetAppType()"); return "0"; }
    public void ShowBannerAd() { note("ShowBannerAd()"); }
    public void BaoXiang() { note("BaoXiang()"); }
    public void ShowAutoNative() { note("ShowAutoNative()"); }
    public void ShowInterstitialVideoAd() { note("ShowInterstitialVideoAd()"); }
    public void ShowFullScreenAd() { note("ShowFullScreenAd()"); }
    public void Pay(Object... args) { note("Pay(" + Arrays.toString(args) + ")"); }
    public void Replenishment(Object... args) { note("Replenishment(" + Arrays.toString(args) + ")"); }
    public void MoreWonderful() { note("MoreWonderful()"); }
    public void ShowContact() { note("ShowContact()"); }
    public int GetAppLanguage() { note("GetAppLanguage()"); return appLanguage; }
    public void Quit() { note("Quit()"); }
    public void Quit(int code) { note("Quit(" + code + ")"); }

    /** Sends host command text to the game, as the host application does after a store event. */
    public void SendCommand(String text) {
        note("SendCommand(" + text + ")");
        MurelBridge.sendMessage("AutoAdSettings", "Receiver", text);
    }

    /** Reports an advert outcome (a finished reward, say) under the event id the game registered. */
    public void AnswerEvent(String eventId) {
        note("AnswerEvent(" + eventId + ")");
        MurelBridge.sendMessage("GameEntry", "OnNativeMessage", eventId);
    }

    public static String Version() { return "murel-host 1"; }

    /** The text as it arrived, for checking what crosses the bridge. */
    public String Echo(String text) { return text; }
    /** The text's length in UTF-16 units, as Java sees it. */
    public int Length(String text) { return text.length(); }
    /** Live Java threads, native threads attached to the JVM included. */
    public static int ThreadCount() { return Thread.activeCount(); }
}
