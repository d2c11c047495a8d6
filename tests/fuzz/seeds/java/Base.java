package shop;

public class Base {
    protected int count;

    public String describe(int n) {
        return format(n);
    }

    public String format(int n) {
        return String.valueOf(n);
    }

    public String format(String s) {
        return s;
    }
}
