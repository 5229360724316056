// Every call the library makes into the test host, in order, as "Class.method" or "Class.method(a,b)".
package com.quillmarsh.hosttest;

import java.util.ArrayList;
import java.util.List;

public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String classAndMethod, Object... args) {
        StringBuilder line = new StringBuilder(classAndMethod);
        if (args.length > 0) {
            line.append('(');
            for (int i = 0; i < args.length; ++i) {
                if (i > 0) line.append(',');
                line.append(args[i]);
            }
            line.append(')');
        }
        calls.add(line.toString());
    }

    public static synchronized List<String> snapshot() {
        return new ArrayList<>(calls);
    }
}
