// Placeholder translation unit so the library exists before its code lands.
namespace tavo {
}
