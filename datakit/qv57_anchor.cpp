// Keeps the qv57 writers' object library non-empty while it grows.
namespace datakit { int qv57_anchor = 0; }
