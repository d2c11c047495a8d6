<%@ page import="java.util.List" %>
<html>
<body>
<form id="orderForm" action="save.jsp">
<input type="text" name="qty" onchange="check()"/>
</form>
<script language="JavaScript">
function check() {
  var n = document.forms.length;
  return n;
}
</script>
<% int total = 0; %>
<p>Total: <%= total %></p>
</body>
</html>
