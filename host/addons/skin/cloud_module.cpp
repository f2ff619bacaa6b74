// The cloud module does no work here: its library only marks the folder that holds the themes.
extern "C" const char* getUlvexCloudModuleName()
{
    return "zvoulvexcloudmodule";
}
