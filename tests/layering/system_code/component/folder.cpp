// A system's difference in a shared folder, in each spelling the check knows.
#ifdef _WIN32
#endif
#if defined(_WIN32) && !defined(NDEBUG)
#elif defined(_WIN64)
#endif
#ifndef _WIN32
#endif
