00001  IDENTIFICATION DIVISION.                                                       
00002  PROGRAM-ID.     LABELS.                                                        
00003                                                                                 
00004 *+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +        
00005 *+ Source translated from Natural to Cobol by Veltrane v2.2.2.10       +        
00006 *+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +        
00007                                                                                 
00008  ENVIRONMENT DIVISION.                                                          
00009  DATA DIVISION.                                                                 
00010  WORKING-STORAGE SECTION.                                                       
00011                                                                                 
00012                                                                                 
00013     01 #I PIC 9(4) COMP.                                                        
00014                                                                                 
00015  LINKAGE SECTION.                                                               
00016  PROCEDURE DIVISION.                                                            
00017  F1.                                                                            
00018  MOVE 1 TO #I                                                                   
00019 *   * !ref(2)äLABELS,10,19;LABELS,14,19å                                        
00020     PERFORM UNTIL #I > 10.                                                      
00021     PERFORM FIRSTESC.                                                           
00022     PERFORM SECONDESC.                                                          
00023     ADD 1 TO #I                                                                 
00024  END-PERFORM                                                                    
00025     EXIT.                                                                       
00026                                                                                 
00027  FIRSTESC SECTION.                                                              
00028     EXIT(F1.).                                                                  
00029  FIRSTESC-END.                                                                  
00030     EXIT.                                                                       
00031                                                                                 
00032  SECONDESC SECTION.                                                             
00033     EXIT(F1.).                                                                  
00034  SECONDESC-END.                                                                 
00035     EXIT.                                                                       
