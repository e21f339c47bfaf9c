// Keeps the core library valid while its folders have no sources yet.
