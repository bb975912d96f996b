// Keeps the library non-empty while subsystems grow.
namespace qv57_anchor { int anchor = 0; }
