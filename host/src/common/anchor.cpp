namespace host { int host_anchor = 0; }
