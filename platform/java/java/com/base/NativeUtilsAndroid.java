package com.base;

import java.util.ArrayList;
import java.util.List;

// The host's stand-in for the app's Java side: the static methods that the core calls and
// the native methods through which the Java side answers. The static methods record their
// calls as "name(arguments)" so that a test inside the JVM can read back what arrived; those
// that the core calls answer with values other than the call seam's defaults, so that an
// answer tells itself apart from a lookup that failed. The native methods are bound to the
// entry points of the program that hosts the JVM once it has called loadNativeLibrary.
public final class NativeUtilsAndroid {
    private static final List<String> recordedCalls = new ArrayList<>();

    private NativeUtilsAndroid() {}

    // Recording.

    // The calls recorded since the last read, one per line, oldest first; reading clears them.
    public static String takeRecordedCalls() {
        String calls = String.join("\n", recordedCalls);
        recordedCalls.clear();
        return calls;
    }

    private static void record(String method, Object... arguments) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) {
                call.append(", ");
            }
            appendValue(call, arguments[i]);
        }
        recordedCalls.add(call.append(')').toString());
    }

    // Texts are quoted so that an empty or null text stays visible in the record.
    private static void appendValue(StringBuilder call, Object value) {
        if (value instanceof String) {
            call.append('"').append((String) value).append('"');
        } else if (value instanceof String[]) {
            String[] texts = (String[]) value;
            call.append('[');
            for (int i = 0; i < texts.length; ++i) {
                if (i > 0) {
                    call.append(", ");
                }
                appendValue(call, texts[i]);
            }
            call.append(']');
        } else {
            call.append(value);
        }
    }

    // Native library: the JNI entry points of the program that hosts the JVM.

    // Loads the named native library; a program that links its entry points in statically
    // exports "JNI_OnLoad_" followed by the name, and the JVM then binds them from the program.
    public static boolean loadNativeLibrary(String name) {
        try {
            System.loadLibrary(name);
            return true;
        } catch (UnsatisfiedLinkError error) {
            return false;
        }
    }

    // Probes of the call seam: one per argument kind and result kind.

    public static void probeArguments(
            String text, boolean flag, int number, long wide, float fraction, String[] texts) {
        record("probeArguments", text, flag, number, wide, fraction, texts);
    }

    public static void probeVoid() {
        record("probeVoid");
    }

    public static boolean probeBool() {
        record("probeBool");
        return true;
    }

    public static int probeInt() {
        record("probeInt");
        return -2147483647;
    }

    public static float probeFloat() {
        record("probeFloat");
        return 2.5f;
    }

    public static String probeString() {
        record("probeString");
        return "probe";
    }

    public static String probeNullString() {
        record("probeNullString");
        return null;
    }

    public static void probeThrowingVoid() {
        throw new IllegalStateException("probeThrowingVoid");
    }

    public static boolean probeThrowingBool() {
        throw new IllegalStateException("probeThrowingBool");
    }

    public static int probeThrowingInt() {
        throw new IllegalStateException("probeThrowingInt");
    }

    public static float probeThrowingFloat() {
        throw new IllegalStateException("probeThrowingFloat");
    }

    public static String probeThrowingString() {
        throw new IllegalStateException("probeThrowingString");
    }

    public static String probeEcho(String text) {
        return text;
    }

    public static String probeJoin(String[] texts) {
        return String.join(",", texts);
    }

    // The code points of a text in lower-case hexadecimal, separated by blanks, as Java sees them.
    public static String probeCodePoints(String text) {
        StringBuilder codePoints = new StringBuilder();
        text.codePoints().forEach(codePoint -> {
            if (codePoints.length() > 0) {
                codePoints.append(' ');
            }
            codePoints.append(Integer.toHexString(codePoint));
        });
        return codePoints.toString();
    }

    // The text made of the given UTF-16 code units (hexadecimal, separated by blanks), so that
    // a test can build any Java string, unpaired surrogates included.
    public static String probeFromCodeUnits(String codeUnits) {
        StringBuilder text = new StringBuilder();
        for (String unit : codeUnits.split(" ")) {
            if (!unit.isEmpty()) {
                text.append((char) Integer.parseInt(unit, 16));
            }
        }
        return text.toString();
    }

    // Sends a text, a String[] with a null element and the bytes 0, 1, ... count - 1 to the
    // native probe, and returns what the native side answered.
    public static String probeNative(String text, int count) {
        byte[] data = new byte[count];
        for (int i = 0; i < count; ++i) {
            data[i] = (byte) i;
        }
        String answer = didReceiveProbe(text, new String[] {text, null, ""}, data);
        record("probeNative", data.length > 0 ? data[0] : -1);
        return answer;
    }

    private static native String didReceiveProbe(String text, String[] texts, byte[] data);
}
