/* libsolvane.so: the game and the engine linked whole from their static libraries, so every JNI entry point is exported. */
typedef int solvane_library_unit;
