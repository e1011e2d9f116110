// The resources are compiled into this library; the translation unit only gives it something to build.
namespace kolva {
int resourcesLinked = 1;
} // namespace kolva
