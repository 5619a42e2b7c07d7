[playlist]
NumberOfEntries=2
File1=http://a.example/s.mp3
Title1=A
file7=mms://b.example/
