// Keeps the library non-empty while subsystems grow.
namespace quellatro_anchor { int anchor = 0; }
