// The player's save, declared the way the game's C# scripts would declare it,
// compiled into a library named Assembly-CSharp so that BinaryFormatter writes
// the same library, class and member names as our C++ writer.
using System;
using System.Collections.Generic;

[Serializable]
public class TempSkinData
{
    public int skinIdx;
    public string skinName;
    public bool hasCustomTrail;

    public TempSkinData(int skinIdx, string skinName, bool hasCustomTrail)
    {
        this.skinIdx = skinIdx;
        this.skinName = skinName;
        this.hasCustomTrail = hasCustomTrail;
    }
}

[Serializable]
public class PlayerData
{
    public int currStage = 1;
    public int currCoin = 0;
    public List<TempSkinData> currSkinData = new List<TempSkinData>();
}
