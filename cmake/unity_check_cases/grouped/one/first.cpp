// A file-local helper whose name a file of another folder below the same root also keeps.
namespace {

int scale(int n) { return n * 2; }

}  // namespace

int first_result() { return scale(1); }
