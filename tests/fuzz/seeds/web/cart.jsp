<html>
<% int count = 1; %>
<div id="box">Items: <%= count %></div>
</html>
