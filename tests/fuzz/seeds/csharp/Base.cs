namespace Shop
{
    public class Base
    {
        protected int count;

        public virtual string Describe(int n)
        {
            return Format(n);
        }

        public string Format(int n)
        {
            return n.ToString();
        }

        public string Format(string s)
        {
            return s;
        }
    }
}
