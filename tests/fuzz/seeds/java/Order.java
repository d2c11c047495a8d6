package shop;

import java.util.List;

public class Order extends Base {
    private String name = "order";

    public String describe(int n) {
        Base other = new Base();
        return other.format(name) + format(n);
    }
}
