package com.murel.host;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/**
 * The Java end of the game's host bridge. The game calls {@link #invoke} and {@link #invokeStatic}
 * with a method name and boxed arguments; the host sends text messages to a named scene object's
 * method with {@link #sendMessage}.
 */
public final class MurelBridge {
    private MurelBridge() {}

    /** Delivers {@code message} to method {@code method} of the scene object named {@code objectName}. */
    public static native void sendMessage(String objectName, String method, String message);

    /** Calls the public instance method {@code name} of {@code target} that takes {@code args.length} arguments. */
    public static Object invoke(Object target, String name, Object[] args) throws Throwable {
        if (target == null) throw new IllegalStateException("no host activity is published");
        return call(target.getClass(), target, name, args, false);
    }

    /** Calls the public static method {@code name} of {@code target}'s class. */
    public static Object invokeStatic(Object target, String name, Object[] args) throws Throwable {
        if (target == null) throw new IllegalStateException("no host activity is published");
        return call(target.getClass(), null, name, args, true);
    }

    private static Object call(Class<?> type, Object target, String name, Object[] args, boolean statics)
            throws Throwable {
        Method varargs = null;
        for (Method m : type.getMethods()) {
            if (!m.getName().equals(name) || Modifier.isStatic(m.getModifiers()) != statics) continue;
            if (m.getParameterCount() == args.length && !m.isVarArgs()) return run(m, target, args);
            if (m.isVarArgs()) varargs = m;
        }
        if (varargs != null) {
            // f(Object... a) and the like: pass every argument in the array.
            return run(varargs, target, new Object[] {args});
        }
        throw new NoSuchMethodException(
                "no " + (statics ? "static" : "instance") + " method " + name + " with " + args.length
                        + " argument(s) on " + type.getName());
    }

    private static Object run(Method m, Object target, Object[] args) throws Throwable {
        try {
            return m.invoke(target, args);
        } catch (InvocationTargetException e) {
            throw e.getCause() != null ? e.getCause() : e;
        }
    }
}
