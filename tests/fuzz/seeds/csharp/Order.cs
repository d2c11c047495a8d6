using System;

namespace Shop
{
    public class Order : Base
    {
        private string name = "order";

        public override string Describe(int n)
        {
            Base other = new Base();
            return other.Format(name) + Format(n);
        }
    }
}
