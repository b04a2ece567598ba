// The same file-local name in a second folder: alone in its folder it may meet no one, batched
// with the root's other folders it meets first.cpp's.
namespace {

int scale(int n) { return n * 3; }

}  // namespace

int second_result() { return scale(1); }
