// Placeholder translation unit until the window front end lands.
namespace tavo {}
