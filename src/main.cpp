// Entry point of the viewer; placeholder until the program entry lands.
int main()
{
    return 0;
}
