// The platform's own folder may hold code for one system.
#ifdef _WIN32
#endif
