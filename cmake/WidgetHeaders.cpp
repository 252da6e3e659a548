// The object of the shared precompiled header of the program's widget targets (see cmake/Quillon.cmake).
