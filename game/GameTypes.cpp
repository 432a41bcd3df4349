// The game library starts here; its behaviours register themselves from their own files.
namespace game {
[[maybe_unused]] static const int kGameLibrary = 0;
}
