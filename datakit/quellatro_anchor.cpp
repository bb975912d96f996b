// Keeps the quellatro writers' object library non-empty while it grows.
namespace datakit { int quellatro_anchor = 0; }
