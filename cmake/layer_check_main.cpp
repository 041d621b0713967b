// Nothing to run: the program exists so that the linker resolves every
// reference of one library against what it stands on (LayerCheck.cmake).
int main()
{
    return 0;
}
